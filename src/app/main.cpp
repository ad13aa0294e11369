/*
 * Passes the command line to RunMain and returns its exit code.
 */
#include "app/GameApp.h"

int main(int argc, char** argv) { return game::RunMain(argc, argv); }
