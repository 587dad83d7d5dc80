{ "vignette": { "active": true, "intensity": 0.35 } }
