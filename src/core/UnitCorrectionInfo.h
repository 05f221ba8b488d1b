#pragma once

struct TCorrectionInfo {
    int Brightness = 0; // -100..512
    int Contrast = 0;   // -100..100
    int Saturation = 0; // -100..512
    int Blur = 0;       // radius 0..10
    int Sharpen = 0;    // intensity 0..100
    bool Grayscale = false;
    bool IsPre = false; // the record serves the preview
};
