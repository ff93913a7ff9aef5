#pragma once
// Steppers for rolling number displays, on integers of up to nine decimal
// digits (0 to 999999999); anything else answers b unchanged.

// b with every digit that differs from a's replaced by the digit before b's
// (9 before 0) when a <= b, or the digit after it (0 after 9) when a > b.
int StepDigitsTowards(int a, int b);
// When a > b: b with its lowest digit that differs from a's raised by one
// (9 wraps to 0).  When a <= b and both are below 100000000: b - 1.
int StepLowestDigit(int a, int b);
