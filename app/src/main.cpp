/*
 * Entry point: passes the process arguments to vorrel::run and nothing more.
 */
#include "startup/startup.h"

int main(int argc, char** argv) { vorrel::run(argc, argv); }
