#include "lib/startup.h"

int main() { vorrel::run(); }
