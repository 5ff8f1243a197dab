// Must not compile: the elevator lies below the control panel and does not link it, so the
// panel's headers are not on its include path.
#include "elevator/MoveCar.h"
#include "panel/PanelControls.h"

int main() { return 0; }
