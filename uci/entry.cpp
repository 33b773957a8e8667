/*
 * Passes the result of Main::main on as the exit status.
 */
#include "uci/uci.h"

int main() { return Main::main(); }
