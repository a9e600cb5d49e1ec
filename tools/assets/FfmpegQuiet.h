#pragma once
// FFmpeg logs to stderr by default; the tools report problems themselves.
namespace tools {
void quietFfmpeg();
} // namespace tools
