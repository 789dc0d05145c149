#include <cstdio>

#include "engine/core/AppInfo.h"

int main()
{
    std::printf("Petalwick - Glimmerton %s\n", KavellEngine::GetVersionText().ToUtf8().c_str());
    return 0;
}
