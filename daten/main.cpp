// Placeholder until start-up and the main loop land.
int main() { return 0; }
