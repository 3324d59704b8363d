// The process entry of the resource image: the runtime's start-up code calls it and the process
// ends at once. The image exists to carry the resources and header settings.
int main() { return 0; }
