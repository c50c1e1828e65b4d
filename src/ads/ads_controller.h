#pragma once

class AdsController {
  public:
    static inline bool DebugMode = false;
};
