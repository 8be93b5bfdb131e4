#pragma once

// Whether every file suffix of the picture format with that code opens with this program; a
// format without suffixes counts as associated. Every suffix is asked, also after a miss.
// False when no application answers (SkinTileHost unset).
bool isFormatAssociated(int formatCode);
