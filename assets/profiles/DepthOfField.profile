{ "depthOfField": { "active": true, "focusDistance": 6, "aperture": 4, "maxBlur": 4 } }
