// Placeholder until the per-drawing variables land.
#pragma once

class DrawingVariables {};
