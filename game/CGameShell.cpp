// Placeholder translation unit so the game library has a member until the
// shell's classes land.
