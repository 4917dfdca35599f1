#pragma once
// Placeholder until the image library lands.
