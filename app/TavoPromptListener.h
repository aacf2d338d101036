#pragma once

// The prompt window's OK (or Retry) reaches the controller through this.
class TavoPromptListener {
public:
    virtual ~TavoPromptListener() = default;
    virtual void onConfirm() = 0;
};
