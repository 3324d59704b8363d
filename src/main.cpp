/*
 * Hands run to startProcess and returns the status it gives.
 */
#include "shell/runtime/process_start.h"
#include "src/lib.h"

int main(int, char**) { return quorvin::shell::startProcess(&quorvin::run); }
