// Linked with one of the game's libraries whole and only the libraries below it (see
// src/CMakeLists.txt): it builds only if nothing in that library calls up the layers.
int main() { return 0; }
