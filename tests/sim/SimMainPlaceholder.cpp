// Entry of the simulator program until the front-ends land.
int main() { return 0; }
