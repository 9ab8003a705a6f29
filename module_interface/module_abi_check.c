/* Compiles the interface header as C; its layout checks run here as well. */
#include "module_abi.h"

int quorrel_abi_c_check = (int)sizeof(HostRecord);
