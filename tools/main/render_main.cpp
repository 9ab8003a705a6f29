#include <unistd.h>

#include <iostream>

#include "descriptor_stream.h"
#include "progress_bar.h"
#include "render_tool.h"

int main(int argc, char** argv) {
  // Standard output through a stream of ours, which keeps the system's reason when a write
  // fails (a full disk, a closed pipe with SIGPIPE ignored).
  DescriptorStream out(STDOUT_FILENO);
  return runRenderTool(argc, argv, std::cin, out, std::cerr, errorStreamIsTerminal(),
                       STDOUT_FILENO);
}
