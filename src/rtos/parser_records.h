// Records filled by the input readers and read by the set-up.
#pragma once
