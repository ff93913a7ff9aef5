// Program entry of the game.
#include "game/WinMain.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
