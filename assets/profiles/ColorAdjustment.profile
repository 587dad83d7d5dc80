{ "colorAdjustments": { "active": true, "saturation": 12, "contrast": 6 } }
