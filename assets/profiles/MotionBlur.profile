{ "motionBlur": { "active": true } }
