#include "startup/startup.h"

int main() { vorrel::run(); }
