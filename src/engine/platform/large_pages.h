#pragma once

namespace engine {

// A battle's nodes, components and bodies lie scattered over a heap of a hundred megabytes and more, and
// with the processor's small pages of 4 KiB a frame spends much of its time finding where they are: with
// pages of 2 MiB the heavy battle's frame takes about a tenth less. The system hands them out only where a
// program asks for them, and the C library asks for its heap when a setting of its own says so, which it
// reads as the program starts. So, called first thing in main, this starts the program again with that
// setting when the system has such pages to give and nobody has chosen otherwise (a GLIBC_TUNABLES that
// names the setting, as `glibc.malloc.hugetlb=0` to run on small pages). It returns only where it does not.
void UseLargePages(char** arguments);

}  // namespace engine
