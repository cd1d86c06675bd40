// The main program of a folder without tests: it links every object of the folder with the
// libraries the folder may use, and does nothing.
int main() {
    return 0;
}
