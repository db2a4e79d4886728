// Prints the parameters as the library splits them: the count, then each one in
// brackets on a line of its own, one past the last included.
#include <vcl/SysUtils.h>

#include <cstdio>

int main() {
    std::printf("%d\n", ParamCount());
    for (int i = 0; i <= ParamCount() + 1; ++i) std::printf("[%s]\n", ParamStr(i).c_str());
    return 0;
}
