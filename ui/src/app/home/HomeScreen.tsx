import { lazy, Suspense, useEffect } from 'react';
import { useNavigate } from 'react-router';
import { selectCashierOpen } from '../../cashier/cashierSlice';
import { selectActiveEvent } from '../../catalog/event/eventSlice';
import { selectAuthStatus, selectCashierControlActive } from '../../core/auth/authSlice';
import { invoke } from '../../native';
import { initialize, selectAppMode, selectAppReady } from '../appSlice';
import { logStartupTimeline, markStartup } from '../root/startupTimeline';
import { useAppDispatch, useAppSelector } from '../hooks';
import { WaitingView } from './WaitingView';

// Only terminals that control a register open one before selling: its screen (and the money
// input it brings) loads when first needed, not with the main script.
const CashierOpeningScreen = lazy(() =>
  Promise.all([
    import('../root/otherScreenStyles'),
    import('../../cashier/CashierOpeningScreen'),
  ]).then(([, module]) => ({ default: module.CashierOpeningScreen })),
);

// The views of a logged-in home come in a file of their own, asked for as soon as the session is
// known, so a start that ends on the login does not load them and one that ends here has them by
// the time the start-up settles.
const loadHomeViews = () => import('./homeViews');
const EventListScreen = lazy(() => loadHomeViews().then((m) => ({ default: m.EventListScreen })));
const SaleHome = lazy(() => loadHomeViews().then((m) => ({ default: m.SaleHome })));
const SaleModuleSelection = lazy(() =>
  loadHomeViews().then((m) => ({ default: m.SaleModuleSelection })),
);
const UnprintedSalesNotice = lazy(() =>
  loadHomeViews().then((m) => ({ default: m.UnprintedSalesNotice })),
);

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
    if (authStatus === 'logged') void loadHomeViews();
  }, [authStatus, navigate]);

  useEffect(() => {
    if (!ready) return;
    logStartupTimeline();
    invoke('close_splashscreen').catch(() => undefined);
  }, [ready]);

  // With nobody logged in the screen is on its way to the login: mount nothing that needs a
  // session, or the event list would ask the service for events without a token.
  if (!ready || authStatus === 'ready') return <WaitingView />;
  let home;
  if (cashierControl && !cashierOpen) {
    home = (
      <Suspense fallback={<WaitingView />}>
        <CashierOpeningScreen />
      </Suspense>
    );
  } else if (event && module) home = <SaleHome />;
  else if (event) home = <SaleModuleSelection />;
  else home = <EventListScreen />;
  return (
    <Suspense fallback={<WaitingView />}>
      {home}
      <UnprintedSalesNotice />
    </Suspense>
  );
}
