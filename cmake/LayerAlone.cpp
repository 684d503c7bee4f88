// The program of a layer check: only its link matters, it is never run.
int main() {
    return 0;
}
