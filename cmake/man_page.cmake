# cmake -DLOWDOWN=... -DMANUAL=docs/quorrel-render.md -DPAGE=.../quorrel-render.1 -DVERSION=...
# -P man_page.cmake: the manual as a man page. Its title line becomes the page's header rather
# than a section, and its sections (##) become the page's.
file(READ ${MANUAL} manual)
string(REGEX REPLACE "^# [^\n]*\n" "" manual "${manual}")
get_filename_component(folder ${PAGE} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${PAGE}.md "${manual}")
execute_process(
  COMMAND ${LOWDOWN} -s -Tman --out-no-smarty -M title=quorrel-render -M section=1
          -M "source=quorrel-render ${VERSION}" -M shiftheadinglevelby=-1 -o ${PAGE} ${PAGE}.md
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${PAGE}.md)
