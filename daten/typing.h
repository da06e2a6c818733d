// The typing exercise.
#pragma once

// Runs the copy exercise on the loaded text until Escape or its end and
// evaluates it; view is not used. Returns 0.
int StartText(int view);
