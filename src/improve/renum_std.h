#pragma once

// Numbers live elements in pool order and live nodes by their first element.
void renumber_standard();
