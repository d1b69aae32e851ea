#pragma once
// Part of engine/json/Json.h; include that header instead.
