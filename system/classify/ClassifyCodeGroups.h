#pragma once

// The AI filter's category (1 to 6) of a classification code; 0 for a code no category shows
// (-1, 0, 5 and 16 on).
int classifyCodeToGroup(int code);
