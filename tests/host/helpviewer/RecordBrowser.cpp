// Stands in for the browser command: writes its arguments, one a line, to
// the file $LYRA_HELP_RECORD names, so a test sees what the viewer ran.

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* path = std::getenv("LYRA_HELP_RECORD");
    if (!path)
        return 2;
    std::FILE* out = std::fopen(path, "a");
    if (!out)
        return 2;
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    return std::fclose(out) == 0 ? 0 : 2;
}
