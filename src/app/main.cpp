#include <cstdio>

int main() {
  std::puts("orefall");
  return 0;
}
