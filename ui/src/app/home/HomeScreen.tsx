import { lazy, Suspense, useEffect } from 'react';
import { useNavigate } from 'react-router';
import { selectCashierOpen } from '../../cashier/cashierSlice';
import { selectActiveEvent } from '../../catalog/event/eventSlice';
import { selectAuthStatus, selectCashierControlActive } from '../../core/auth/authSlice';
import { invoke } from '../../native';
import { initialize, selectAppMode, selectAppReady } from '../appSlice';
import { logStartupTimeline, markStartup } from '../root/startupTimeline';
import { useAppDispatch, useAppSelector } from '../hooks';
import type { HomeView } from './LoggedInHome';
import { WaitingView } from './WaitingView';

// The views of a logged-in home come in a file of their own, asked for as soon as the session is
// known, so a start that ends on the login does not load them and one that ends here has them by
// the time the start-up settles.
const loadLoggedInHome = () => import('./LoggedInHome');
const LoggedInHome = lazy(() => loadLoggedInHome().then((m) => ({ default: m.LoggedInHome })));

export function HomeScreen() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const ready = useAppSelector(selectAppReady);
  const authStatus = useAppSelector(selectAuthStatus);
  const cashierControl = useAppSelector(selectCashierControlActive);
  const cashierOpen = useAppSelector(selectCashierOpen);
  const event = useAppSelector(selectActiveEvent);
  const module = useAppSelector(selectAppMode);

  // Every visit repeats the start-up: session renewal, printer state, register, update check.
  useEffect(() => {
    markStartup('home');
    void dispatch(initialize());
  }, [dispatch]);

  useEffect(() => {
    if (authStatus === 'ready') navigate('/login');
    if (authStatus === 'logged') void loadLoggedInHome();
  }, [authStatus, navigate]);

  useEffect(() => {
    if (!ready) return;
    logStartupTimeline();
    invoke('close_splashscreen').catch(() => undefined);
  }, [ready]);

  // With nobody logged in the screen is on its way to the login: mount nothing that needs a
  // session, or the event list would ask the service for events without a token.
  if (!ready || authStatus === 'ready') return <WaitingView />;
  let view: HomeView;
  if (cashierControl && !cashierOpen) view = 'registerOpening';
  else if (event && module) view = 'saleHome';
  else if (event) view = 'moduleSelection';
  else view = 'eventList';
  return (
    <Suspense fallback={<WaitingView />}>
      <LoggedInHome view={view} />
    </Suspense>
  );
}
