// A stand-in for the runner in the soak's own tests: it takes the runner's
// command line, writes a trace line per command and a small dump for each
// dump command, and fails in the way SOAK_FAKE_SIM names:
//   crash   aborts at a "surface" that follows a "background"
//   differ  traces its process id, so no two runs trace alike
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    std::string trace, script;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trace" && i + 1 < argc)
            trace = argv[++i];
        else if ((a == "--seed" || a == "--size" || a == "--start") && i + 1 < argc)
            ++i;
        else
            script = a;
    }
    const char* env = std::getenv("SOAK_FAKE_SIM");
    const std::string mode = env ? env : "";
    std::ifstream in(script);
    if (!in) {
        std::cerr << "fake sim: cannot read script '" << script << "'\n";
        return 2;
    }
    std::ofstream out;
    if (!trace.empty()) out.open(trace);
    bool background = false;
    int n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        if (line == "background") background = true;
        if (line == "surface" && background && mode == "crash") std::abort();
        if (line.rfind("dump ", 0) == 0)
            std::ofstream(line.substr(5))
                << R"({"frame":0,"root":{"kind":"scene","visible":true,"box":[0,0,1024,768],"children":[)"
                << R"({"kind":"sprite","visible":true,"box":[100,100,50,50],"children":[]}]}})" << '\n';
        if (out) {
            out << "{\"frame\":" << n << ",\"ev\":\"command\"";
            if (mode == "differ") out << ",\"pid\":" << ::getpid();
            out << "}\n";
        }
    }
    return 0;
}
