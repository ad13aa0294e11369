#include "app/GameApp.h"
#include "platform/BrowserPage.h"

int main(int argc, char** argv) {
  const int code = game::RunMain(argc, argv);
  // In a page the game goes on after main() returns; an end before its frames is shown there.
  if (code != 0) platform::browser::Exited(code);
  return code;
}
