// Keeps the app library non-empty while its folders fill.
