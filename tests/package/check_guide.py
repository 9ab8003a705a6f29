#!/usr/bin/env python3
"""The Windows package's guide as a user opens it: one HTML page that a browser (headless
Chromium, offline) shows with its figures, whose every link leads somewhere the package holds,
and whose text sends the reader to nothing the package lacks; the module's about text, as the
packaged DLL holds it, names no guide or page that the package lacks either.
Usage: check_guide.py BUILD_DIR STRIP CHROMIUM"""
import html
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import urllib.parse

SOURCE = pathlib.Path(__file__).resolve().parents[2]
PAGE = "USER-GUIDE.html"

# What the guide must not send a reader to: files only the source has, and places on the
# machine of whoever wrote or built it. "C:\Users\you" is the prompt a command prompt opens at.
FORBIDDEN = [
    (r"\bREADME\b", "the source's README"),
    (r"\b(?:bench|build|cmake|demo|docs|fuzz|host|module_interface|platform|playback|scripts|"
     r"tests|tools|wave_reader)/", "a folder of the source"),
    (r"\b[\w-]+\.(?:c|cpp|h|hpp|cmake|md|py|sh)\b", "a source, header, script or Markdown file"),
    (r"\bCMake(?:Lists|Presets)\b", "a build file"),
    (r"/(?:home|root|Users|work|tmp)/", "a folder of someone's Unix machine"),
    (r"\\(?:Users|Documents and Settings)\\(?!you>)", "a folder of someone's Windows machine"),
    (r"(?i)\bfile:/", "an address of a file on someone's machine"),
]

# Runs in a copy of the page once it has loaded, and leaves what it found in the page. A figure
# cut short still tells its size, so each is drawn too: rows that never decoded stay
# transparent, and a figure whose last row holds no pixel did not load whole.
PROBE = """<script>
addEventListener('load', () => {
  const found = (id) => document.getElementById(id) !== null
      || document.getElementsByName(id).length > 0;
  const lastRowDrawn = (image) => {
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    try {
      context.drawImage(image, 0, 0);
      const row = context.getImageData(0, canvas.height - 1, canvas.width, 1).data;
      return row.some((value, at) => at % 4 === 3 && value > 0);
    } catch (error) {
      return false;
    }
  };
  const report = {
    images: [...document.images].map((i) => ({src: i.getAttribute('src') || '',
                                                width: i.naturalWidth, whole: lastRowDrawn(i)})),
    sources: [...document.querySelectorAll('[src]')].map((e) => e.getAttribute('src')),
    links: [...document.querySelectorAll('[href]')].map((a) => {
      const href = a.getAttribute('href');
      return {href, target: href === '#' || (href.startsWith('#')
          && found(decodeURIComponent(href.slice(1))))};
    }),
  };
  const out = document.createElement('pre');
  out.id = 'guide-check';
  out.textContent = JSON.stringify(report);
  document.body.append(out);
});
</script>"""

problems = []


def check_text(page):
    """The page's own text and addresses, its embedded figures aside."""
    text = html.unescape(re.sub(r"data:[\w/+.-]+;base64,[A-Za-z0-9+/=]+", "data:", page))
    if not re.search(r'<meta charset="utf-8">', text, re.IGNORECASE):
        problems.append("the page declares no UTF-8 charset")
    for pattern, what in FORBIDDEN:
        for hit in sorted(set(m.group(0) for m in re.finditer(pattern, text))):
            problems.append(f"the page names {what}: {hit!r}")


def local_file(address, held):
    """Whether a relative address names a file that the package holds."""
    parts = urllib.parse.urlsplit(address)
    if parts.scheme or parts.netloc or address.startswith(("/", "\\")):
        return False
    return urllib.parse.unquote(parts.path) in held


def check_browser(chromium, folder, held, profile):
    page = (folder / PAGE).read_text(encoding="utf-8")
    probe = folder / ".probe.html"
    probe.write_text(page.replace("</body>", PROBE + "\n</body>"), encoding="utf-8")
    # Every host name resolves to nothing, so a page that reached out would fail to load it.
    run = subprocess.run(
        [chromium, "--headless", "--no-sandbox", "--disable-gpu", f"--user-data-dir={profile}",
         "--host-resolver-rules=MAP * ~NOTFOUND", "--dump-dom", probe.as_uri()],
        capture_output=True, text=True, timeout=60)
    report = re.search(r'<pre id="guide-check">(.*?)</pre>', run.stdout, re.DOTALL)
    if not report:
        sys.exit(f"check_guide: Chromium showed no report (exit {run.returncode}):\n"
                 f"{run.stderr[-2000:]}")
    found = json.loads(html.unescape(report.group(1)))
    if not found["images"]:
        problems.append("the page shows no figure")
    for image in found["images"]:
        if image["width"] <= 0 or not image["whole"]:
            problems.append(f"a figure does not load whole: {image['src'][:60]!r}")
    # The page is the one file a user needs: what it shows, it holds.
    for source in found["sources"]:
        if not source.startswith("data:"):
            problems.append(f"the page loads {source!r} from outside itself")
    for link in found["links"]:
        href = link["href"]
        if href.startswith("#"):
            if not link["target"]:
                problems.append(f"the link {href!r} leads to no place in the page")
        # The check runs offline, so an address on the web is taken as it stands.
        elif not href.startswith(("https:", "http:", "mailto:")) and not local_file(href, held):
            problems.append(f"the link {href!r} names no file the package holds")
    return found


def about_text(dll):
    """The about text as the host reads it: the DLL's zero-terminated text of that header."""
    data = dll.read_bytes()
    start = data.find(b"NQ Quorrel V")
    if start < 0:
        sys.exit(f"check_guide: {dll.name} holds no about text")
    return data[start:data.index(b"\0", start)].decode("latin-1")


def check_about(text, held):
    for name in re.findall(r"\b[\w-]+\.[A-Za-z]{2,4}\b", text):
        if name not in held:
            problems.append(f"the about text names {name!r}, which the package lacks")
    # A host shows this text where the user looks for help: any guide or page it promises is
    # the package's own.
    for line in text.split("\n"):
        if re.search(r"guide|manual|page|site|web|http", line, re.IGNORECASE) and PAGE not in line:
            problems.append(f"the about text promises what the package lacks: {line!r}")


def main():
    build, strip, chromium = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work) / "quorrel"
        subprocess.run([SOURCE / "scripts" / "stage-package", build, folder, strip], check=True)
        held = {path.name for path in folder.iterdir()}
        check_text((folder / PAGE).read_text(encoding="utf-8"))
        found = check_browser(chromium, folder, held, pathlib.Path(work) / "profile")
        check_about(about_text(folder / "quorrel.dll"), held)
    if problems:
        sys.exit("check_guide: " + "\ncheck_guide: ".join(problems))
    print(f"check_guide: {PAGE}: figures shown {len(found['images'])}, "
          f"links {len(found['links'])}, all leading into the package")


main()
