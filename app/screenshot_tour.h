#pragma once
// The pictures of docs/screenshots (scripts/screenshots): with KUMIRONA_SCREENSHOTS=DIR the
// program, once its window is up, shows its screens one after another, saves the whole screen
// of each into DIR and ends. KUMIRONA_PHOTOS names the folder the image browser shows.

class TMainForm;

// True when the tour was asked for; it then runs from the event loop and ends the program
// (exit code 0 when every picture was saved).
bool StartScreenshotTourIfAsked(TMainForm& main);
