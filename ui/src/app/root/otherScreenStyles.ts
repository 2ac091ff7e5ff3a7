// Loaded beside every lazily loaded screen (see routes.tsx): its style sheet is a file of its own.
import './otherScreenStyles.css';
