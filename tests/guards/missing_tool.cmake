# Fails a check whose tool was not found at configure time, saying what to install.
message(FATAL_ERROR "${HS_REASON}")
