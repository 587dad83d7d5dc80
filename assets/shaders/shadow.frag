// Depth only: nothing is written to colour.
void main() {}
