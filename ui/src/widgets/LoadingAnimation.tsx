import { LottieLight } from 'lottie-react';
import api from '../assets/animations/api.json';
import fallback from '../assets/animations/default.json';
import map from '../assets/animations/map.json';
import payment from '../assets/animations/payment.json';
import ticket from '../assets/animations/ticket.json';

const ANIMATIONS: Record<string, object> = { ticket, payment, api, map };

/** The looping animation of a loading view; its own module, so the player loads on first use. */
export default function LoadingAnimation({ kind, size }: { kind: string; size: number }) {
  return (
    <LottieLight
      src={ANIMATIONS[kind] ?? fallback}
      loop
      autoplay
      style={{ width: size, height: size }}
      aria-hidden
    />
  );
}
