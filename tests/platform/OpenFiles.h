#pragma once

// How many files the process has open, to show that the file reader keeps none it should not.
int OpenDescriptors();
