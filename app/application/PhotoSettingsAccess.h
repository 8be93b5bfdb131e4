#pragma once

class PSettings;

// The application's settings object; null when no application object of this program runs.
PSettings *photoSettings();
